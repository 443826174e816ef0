# A subnet group is imported by "<project_id>/<name>".
terraform import velmora_db_subnet_group.example p-web/data
