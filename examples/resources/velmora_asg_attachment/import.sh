# An attachment is imported by "<project_id>/<auto_scaling_group_id>/<instance_id>".
terraform import velmora_asg_attachment.example p-web/asg-0c1d2e3f/i-0123abcd
