# A launch template is imported by "<project_id>/<id>".
terraform import velmora_asg_launch_template.example p-web/lt-2a3b4c5d
