resource "velmora_vpc" "growing" {
  name       = "growing"
  cidr_block = "10.19.0.0/16"
}

resource "velmora_network_vpc_cidr_block_association" "example" {
  vpc_id     = velmora_vpc.growing.id
  cidr_block = "10.20.0.0/16"
}
