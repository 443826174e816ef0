# A VPC is imported by "<project_id>/<id>".
terraform import velmora_vpc.example p-web/vpc-0a1b2c3d
