# An authorization rule is imported by "<project_id>/<client_vpn_endpoint_id>/<id>".
terraform import velmora_client_vpn_authorization_rule.example p-web/cvpn-0f1e2d3c/cvpnau-9e8d7c6b
