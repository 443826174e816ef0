# A log group is imported by "<project_id>/<id>".
terraform import velmora_log_group.example p-web/lg-1c2d3e4f
