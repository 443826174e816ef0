data "velmora_compute_images" "example" {
  filter = {
    name = "ubuntu-*"
  }
}
