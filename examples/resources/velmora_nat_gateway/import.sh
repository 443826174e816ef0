# A NAT gateway is imported by "<project_id>/<id>".
terraform import velmora_nat_gateway.example p-web/nat-7a8b9c0d
