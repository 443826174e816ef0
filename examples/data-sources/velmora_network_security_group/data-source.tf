resource "velmora_security_group" "lookup" {
  name = "lookup"
}

data "velmora_network_security_group" "example" {
  id         = velmora_security_group.lookup.id
  project_id = velmora_security_group.lookup.project_id
}
