resource "velmora_vpc" "remote" {
  name       = "remote-access"
  cidr_block = "10.24.0.0/16"
}

resource "velmora_client_vpn_endpoint" "example" {
  vpc_id            = velmora_vpc.remote.id
  client_cidr_block = "172.20.0.0/22"
}
