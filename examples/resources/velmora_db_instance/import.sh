# A database instance is imported by "<project_id>/<id>".
terraform import velmora_db_instance.example p-web/db-0a1b2c3d
