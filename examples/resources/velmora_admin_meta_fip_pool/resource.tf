resource "velmora_admin_meta_fip_pool" "example" {
  cidr = "198.51.100.0/24"
}
