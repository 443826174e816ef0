# The rules of a security group are imported by "<project_id>/<security_group_id>".
terraform import velmora_network_security_group_rules.example p-web/sg-1a2b3c4d
