# A DHCP option set is imported by "<project_id>/<id>".
terraform import velmora_network_dhcp_option_set.example p-web/dopt-1b2c3d4e
