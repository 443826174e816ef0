resource "velmora_floating_ip" "example" {
  tags = {
    role = "ingress"
  }
}
