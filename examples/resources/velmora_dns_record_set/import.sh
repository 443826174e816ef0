# A record set is imported by "<project_id>/<zone_id>/<id>".
terraform import velmora_dns_record_set.example p-web/zone-5c6d7e8f/rs-9a0b1c2d
