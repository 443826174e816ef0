# A peering connection is imported by "<project_id>/<id>".
terraform import velmora_network_vpc_peering_connection.example p-web/pcx-6e7f8a9b
