# A blue/green deployment is imported by "<project_id>/<db_instance_id>/<id>".
terraform import velmora_db_blue_green_deployment.example p-web/db-0a1b2c3d/bgd-8c9d0e1f
