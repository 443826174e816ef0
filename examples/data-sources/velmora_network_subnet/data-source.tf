resource "velmora_vpc" "subnet_lookup" {
  name       = "subnet-lookup"
  cidr_block = "10.42.0.0/16"
}

resource "velmora_subnet" "lookup" {
  name   = "lookup"
  vpc_id = velmora_vpc.subnet_lookup.id
}

data "velmora_network_subnet" "example" {
  id         = velmora_subnet.lookup.id
  project_id = velmora_subnet.lookup.project_id
}
