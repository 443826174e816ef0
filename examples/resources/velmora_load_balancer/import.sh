# A load balancer is imported by "<project_id>/<id>".
terraform import velmora_load_balancer.example p-web/lb-3a4b5c6d
