# An instance profile is imported by "<project_id>/<id>".
terraform import velmora_iam_instance_profile.example p-web/iprof-1c2d3e4f
