resource "velmora_vpc" "lab_vpn" {
  name       = "lab-vpn"
  cidr_block = "10.27.0.0/16"
}

resource "velmora_subnet" "lab_vpn" {
  name   = "lab-vpn"
  vpc_id = velmora_vpc.lab_vpn.id
}

resource "velmora_client_vpn_endpoint" "lab_vpn" {
  vpc_id            = velmora_vpc.lab_vpn.id
  client_cidr_block = "172.23.0.0/22"
}

resource "velmora_client_vpn_target_network" "lab_vpn" {
  client_vpn_endpoint_id = velmora_client_vpn_endpoint.lab_vpn.id
  subnet_id              = velmora_subnet.lab_vpn.id
}

resource "velmora_client_vpn_route" "example" {
  client_vpn_endpoint_id = velmora_client_vpn_endpoint.lab_vpn.id
  destination_cidr       = "10.27.0.0/16"
  target_subnet_id       = velmora_subnet.lab_vpn.id

  depends_on = [velmora_client_vpn_target_network.lab_vpn]
}
