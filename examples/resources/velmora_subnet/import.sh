# A subnet is imported by "<project_id>/<id>".
terraform import velmora_subnet.example p-web/subnet-4e5f6a7b
