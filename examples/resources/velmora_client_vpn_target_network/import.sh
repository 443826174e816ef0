# A target network is imported by "<project_id>/<client_vpn_endpoint_id>/<id>".
terraform import velmora_client_vpn_target_network.example p-web/cvpn-0f1e2d3c/cvpnas-5a6b7c8d
