resource "velmora_vpc" "shared" {
  name       = "shared-services"
  cidr_block = "10.17.0.0/16"
}

resource "velmora_vpc" "team" {
  name       = "team"
  cidr_block = "10.18.0.0/16"
}

resource "velmora_network_vpc_peering_connection" "example" {
  requester_vpc_id = velmora_vpc.team.id
  accepter_vpc_id  = velmora_vpc.shared.id
}
