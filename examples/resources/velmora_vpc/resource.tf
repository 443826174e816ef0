resource "velmora_vpc" "example" {
  name       = "web"
  cidr_block = "10.10.0.0/16"
  tags = {
    env = "production"
  }
}
