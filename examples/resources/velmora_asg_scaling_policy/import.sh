# A scaling policy is imported by "<project_id>/<auto_scaling_group_id>/<name>".
terraform import velmora_asg_scaling_policy.example p-web/asg-0c1d2e3f/cpu-target
