resource "velmora_vpc" "office_vpn" {
  name       = "office-vpn"
  cidr_block = "10.25.0.0/16"
}

resource "velmora_subnet" "office_vpn" {
  name   = "office-vpn"
  vpc_id = velmora_vpc.office_vpn.id
}

resource "velmora_client_vpn_endpoint" "office_vpn" {
  vpc_id            = velmora_vpc.office_vpn.id
  client_cidr_block = "172.21.0.0/22"
}

resource "velmora_client_vpn_target_network" "example" {
  client_vpn_endpoint_id = velmora_client_vpn_endpoint.office_vpn.id
  subnet_id              = velmora_subnet.office_vpn.id
}
