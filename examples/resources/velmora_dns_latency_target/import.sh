# A latency target is imported by "<project_id>/<id>".
terraform import velmora_dns_latency_target.example p-web/23
