# A resolver rule is imported by "<project_id>/<vpc_id>/<id>".
terraform import velmora_dns_resolver_rule.example p-web/vpc-0a1b2c3d/42
