# A client VPN endpoint is imported by "<project_id>/<id>".
terraform import velmora_client_vpn_endpoint.example p-web/cvpn-0f1e2d3c
