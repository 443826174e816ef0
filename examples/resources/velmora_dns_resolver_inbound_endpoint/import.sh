# An inbound endpoint is imported by "<project_id>/<id>".
terraform import velmora_dns_resolver_inbound_endpoint.example p-web/rie-4c5d6e7f
