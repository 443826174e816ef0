# A network interface is imported by "<project_id>/<id>".
terraform import velmora_network_interface.example p-web/nic-9f8e7d6c
