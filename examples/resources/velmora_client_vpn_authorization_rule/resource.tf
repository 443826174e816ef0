resource "velmora_vpc" "ops_vpn" {
  name       = "ops-vpn"
  cidr_block = "10.26.0.0/16"
}

resource "velmora_subnet" "ops_vpn" {
  name   = "ops-vpn"
  vpc_id = velmora_vpc.ops_vpn.id
}

resource "velmora_client_vpn_endpoint" "ops_vpn" {
  vpc_id            = velmora_vpc.ops_vpn.id
  client_cidr_block = "172.22.0.0/22"
}

resource "velmora_client_vpn_target_network" "ops_vpn" {
  client_vpn_endpoint_id = velmora_client_vpn_endpoint.ops_vpn.id
  subnet_id              = velmora_subnet.ops_vpn.id
}

resource "velmora_client_vpn_authorization_rule" "example" {
  client_vpn_endpoint_id = velmora_client_vpn_endpoint.ops_vpn.id
  target_cidr            = "10.26.0.0/16"
  description            = "Operators reach the whole VPC"
}
