# A version is imported by "<project_id>/<launch_template_id>/<id>".
terraform import velmora_asg_launch_template_version.example p-web/lt-2a3b4c5d/ltv-6e7f8a9b
