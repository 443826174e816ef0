resource "velmora_vpc" "branch" {
  name       = "branch"
  cidr_block = "10.16.0.0/16"
}

resource "velmora_subnet" "branch" {
  name   = "branch"
  vpc_id = velmora_vpc.branch.id
}

resource "velmora_network_route_table" "branch" {
  vpc_id = velmora_vpc.branch.id
  name   = "branch"
}

resource "velmora_network_route_table_association" "example" {
  route_table_id = velmora_network_route_table.branch.id
  subnet_id      = velmora_subnet.branch.id
}
