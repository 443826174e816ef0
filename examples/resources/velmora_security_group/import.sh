# A security group is imported by "<project_id>/<id>".
terraform import velmora_security_group.example p-web/sg-1a2b3c4d
