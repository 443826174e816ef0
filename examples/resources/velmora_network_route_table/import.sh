# A route table is imported by "<project_id>/<id>".
terraform import velmora_network_route_table.example p-web/rtb-2d3e4f5a
