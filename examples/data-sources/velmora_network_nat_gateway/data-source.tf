resource "velmora_vpc" "nat_lookup" {
  name       = "nat-lookup"
  cidr_block = "10.43.0.0/16"
}

resource "velmora_subnet" "nat_lookup" {
  name   = "nat-lookup"
  vpc_id = velmora_vpc.nat_lookup.id
  type   = "public"
}

resource "velmora_floating_ip" "nat_lookup" {}

resource "velmora_nat_gateway" "lookup" {
  vpc_id         = velmora_vpc.nat_lookup.id
  subnet_id      = velmora_subnet.nat_lookup.id
  floating_ip_id = velmora_floating_ip.nat_lookup.id
}

data "velmora_network_nat_gateway" "example" {
  id         = velmora_nat_gateway.lookup.id
  project_id = velmora_nat_gateway.lookup.project_id
}
