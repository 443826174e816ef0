# The routes of a route table are imported by "<project_id>/<route_table_id>".
terraform import velmora_network_route_table_routes.example p-web/rtb-2d3e4f5a
