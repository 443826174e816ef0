resource "velmora_vpc" "lookup" {
  name       = "lookup"
  cidr_block = "10.41.0.0/16"
}

data "velmora_network_vpc" "example" {
  id         = velmora_vpc.lookup.id
  project_id = velmora_vpc.lookup.project_id
}
