# A parameter group is imported by "<project_id>/<name>".
terraform import velmora_db_parameter_group.example p-web/orders-pg16
