# A health check is imported by "<project_id>/<id>".
terraform import velmora_dns_health_check.example p-web/17
