resource "velmora_security_group" "api" {
  name = "api-servers"
}

resource "velmora_network_security_group_rules" "example" {
  security_group_id = velmora_security_group.api.id
  rules = [
    { direction = "ingress", protocol = "tcp", from_port = 443, to_port = 443, source_type = "cidr", source = "0.0.0.0/0" },
    { direction = "ingress", protocol = "tcp", from_port = 22, to_port = 22, source_type = "cidr", source = "192.168.10.0/24" },
    { direction = "egress", protocol = "all", from_port = 0, to_port = 65535, source_type = "cidr", source = "0.0.0.0/0" },
  ]
}
