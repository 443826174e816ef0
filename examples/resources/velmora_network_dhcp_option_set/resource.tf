resource "velmora_network_dhcp_option_set" "example" {
  name                = "corp"
  domain_name         = "corp.example.com"
  domain_name_servers = ["10.0.0.10", "10.0.0.11"]
  ntp_servers         = ["10.0.0.12"]
}
