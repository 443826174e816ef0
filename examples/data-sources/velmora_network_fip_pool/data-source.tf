# The floating IP carve-outs the operators gave a project.
data "velmora_network_fip_pool" "example" {
  project_id = "p-web"
}
