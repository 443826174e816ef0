# A floating IP is imported by "<project_id>/<id>".
terraform import velmora_floating_ip.example p-web/fip-5b6c7d8e
