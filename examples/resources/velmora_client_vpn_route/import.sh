# A route is imported by "<project_id>/<client_vpn_endpoint_id>/<id>".
terraform import velmora_client_vpn_route.example p-web/cvpn-0f1e2d3c/cvpnrt-1f2e3d4c
