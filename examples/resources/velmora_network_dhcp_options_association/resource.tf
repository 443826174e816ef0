resource "velmora_vpc" "office" {
  name       = "office"
  cidr_block = "10.21.0.0/16"
}

resource "velmora_network_dhcp_option_set" "office" {
  name                = "office"
  domain_name         = "office.example.com"
  domain_name_servers = ["10.21.0.10"]
}

resource "velmora_network_dhcp_options_association" "example" {
  vpc_id          = velmora_vpc.office.id
  dhcp_options_id = velmora_network_dhcp_option_set.office.id
}
