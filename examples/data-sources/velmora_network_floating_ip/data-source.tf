resource "velmora_floating_ip" "lookup" {}

data "velmora_network_floating_ip" "example" {
  id         = velmora_floating_ip.lookup.id
  project_id = velmora_floating_ip.lookup.project_id
}
