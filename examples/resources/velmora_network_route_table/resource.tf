resource "velmora_vpc" "routed" {
  name       = "routed"
  cidr_block = "10.14.0.0/16"
}

resource "velmora_network_route_table" "example" {
  vpc_id = velmora_vpc.routed.id
  name   = "edge"
}
