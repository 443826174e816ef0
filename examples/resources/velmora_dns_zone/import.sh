# A zone is imported by "<project_id>/<id>".
terraform import velmora_dns_zone.example p-web/zone-5c6d7e8f
