# A group is imported by "<project_id>/<id>".
terraform import velmora_asg_auto_scaling_group.example p-web/asg-0c1d2e3f
